#pragma once

#include <cstdint>
#include <string>

#include "search/schedule_count.h"

namespace dorvena {

// Numbers as a Hungarian reader writes them: "12 199 978" with no-break
// spaces, "4,3·10^12", "6,8 GB".
std::string GroupedDigits(WideCount value);
std::string ApproximateNumber(double value);
std::string SizeText(double bytes);

// "12 199 978 megoldás", or "kb. 4,3·10^12 megoldás (1,1·10^12 – 9,8·10^12)".
std::string CountText(const ScheduleCount& count);
// "A kimenet 12 345 bájt lesz." or "A kimenet kb. 6,8 GB lesz."
std::string OutputSizeText(const ScheduleCount& count);

// Generate asks first when the output would not fit its folder's free space,
// or would pass this.
inline constexpr std::uint64_t kLargeOutputBytes = std::uint64_t{1} << 30;
bool AsksBeforeWriting(const ScheduleCount& count, std::uint64_t freeBytes);
// "A kimenet kb. 6,8 GB lesz (4,3·10^12 megoldás). Folytatja?"
std::string LargeOutputQuestion(const ScheduleCount& count);

// After a stop, what the results and the ordered output hold:
// "Leállítva: az első 59 226 147 megoldás".
std::string FirstSchedulesNote(std::int64_t found);

// A time left: "0:42", "12:05", "3:12:05", and past two days "5 nap".
std::string DurationText(double seconds);
// A share as a percentage with one decimal: "12,3%".
std::string PercentText(double share);

}  // namespace dorvena
