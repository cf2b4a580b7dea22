// dorvena_workload_plans FOLDER: the benchmark's workloads as plan files
// (W1.txt ..., W8-1.txt ...) in the date format of the locale it runs in, for timing
// dorvena-generate as a whole process in that locale.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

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
    std::vector<dorvena::bench::Workload> all = dorvena::bench::AllWorkloads();
    for (auto& w : dorvena::bench::FirstScheduleWorkloads()) all.push_back(std::move(w));
    for (const auto& w : all) {
      dorvena::WritePlanFile(std::string(argv[1]) + "/" + w.name + ".txt", w.plan, w.names,
                             settings);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
