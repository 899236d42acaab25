#error "<linux/keyboard.h> is Linux-only: textui was configured with TEXTUI_LINUX_CONSOLE=OFF"
