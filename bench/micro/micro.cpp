// Microbenchmarks of the hot paths, on the headless device so that only textui's own work is
// timed: what a key or a line of output costs before anything reaches a terminal.
#include <benchmark/benchmark.h>

#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/platform/headless.h>
#include <textui/windows.h>

#include <cstdint>
#include <string>

#include "records_menu.h"

namespace {

using namespace textui;

// The compiled forms, passed in by the build.
const char* const kPulldownForm = TEXTUI_BENCH_PULLDOWN;
const char* const kEveryTypeForm = TEXTUI_BENCH_EVERY_TYPE;

void BM_PutTextAt80(benchmark::State& state) {
  headless_start();
  const std::string line(80, 'x');
  for (auto _ : state) {
    put_text_at(1, 12, line.c_str());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutTextAt80);

void BM_DrawFrame80x25(benchmark::State& state) {
  headless_start();
  for (auto _ : state) {
    draw_frame(1, 1, 80, 25, make_attr(15, 1), make_attr(14, 1), FRAME_DOUBLE, "Title");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawFrame80x25);

// One Down in menudemo's Records pull-down: the old item redrawn plain, the new one lit.
void BM_MenuHighlightMove(benchmark::State& state) {
  headless_start();
  PopupMenu menu{};
  init_records_menu(&menu);
  menu_show(&menu, 2, 2);
  for (auto _ : state) {
    menu_next_item(&menu);
    benchmark::ClobberMemory();
  }
  menu_hide(&menu);
}
BENCHMARK(BM_MenuHighlightMove);

// windemo's bulk output: every line scrolls the full window.
void BM_WinPrintfScrolling(benchmark::State& state) {
  headless_start();
  TextWindow w{};
  win_open(&w, 42, 2, 25, 20, nullptr, make_attr(1, 7), make_attr(10, 7), make_attr(11, 7),
           FRAME_DOUBLE);
  int line = 0;
  for (auto _ : state) win_printf(&w, "Window 2, Line #%d\n", ++line);
  win_close(&w);
}
BENCHMARK(BM_WinPrintfScrolling);

void BM_FormLoadPulldown(benchmark::State& state) {
  headless_start();
  for (auto _ : state) {
    Form form{};
    if (form_load(&form, kPulldownForm) != 0) {
      state.SkipWithError("the pulldown form did not load");
      break;
    }
    form_free(&form);
  }
}
BENCHMARK(BM_FormLoadPulldown);

// field_format of the first field of each type in a form that has them all.
void BM_FieldFormat(benchmark::State& state, std::uint8_t type) {
  headless_start();
  Form form{};
  if (form_load(&form, kEveryTypeForm) != 0) {
    state.SkipWithError("the form of every type did not load");
    return;
  }
  const FormField* field = nullptr;
  for (int i = 0; i < form.field_count && field == nullptr; ++i) {
    if (form.fields[i]->type == type) field = form.fields[i];
  }
  if (field == nullptr) {
    state.SkipWithError("no field of this type");
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(field_format(field));
  }
  form_free(&form);
}
BENCHMARK_CAPTURE(BM_FieldFormat, long, FT_LONG);
BENCHMARK_CAPTURE(BM_FieldFormat, double, FT_DOUBLE);
BENCHMARK_CAPTURE(BM_FieldFormat, string, FT_STRING);
BENCHMARK_CAPTURE(BM_FieldFormat, date, FT_DATE);
BENCHMARK_CAPTURE(BM_FieldFormat, logical, FT_LOGICAL);
BENCHMARK_CAPTURE(BM_FieldFormat, choice, FT_CHOICE);
BENCHMARK_CAPTURE(BM_FieldFormat, text, FT_TEXT);

}  // namespace

BENCHMARK_MAIN();
