// dorvena_workload_plans FOLDER: the benchmark's workloads as plan files
// (W1.txt ...) in the date format of the locale it runs in, for timing
// dorvena-generate as a whole process in that locale.

#include <cstdio>
#include <exception>
#include <string>

#include "planfile/planfile.h"
#include "platform/locale/locale_settings.h"
#include "reference/workloads.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dorvena_workload_plans FOLDER\n");
    return 2;
  }
  try {
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    for (const auto& w : dorvena::bench::AllWorkloads()) {
      dorvena::WritePlanFile(std::string(argv[1]) + "/" + w.name + ".txt", w.plan, w.names,
                             settings);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
