#pragma once

#include <optional>
#include <string_view>

#include "core/media/ClockTime.h"

namespace quenlo {

// The time a file's name tells, as phones, cameras, screenshot tools and chat
// programs write it: a date and a time of day with or without separators
// (IMG_20240501_143012, PXL_20240501_143012345, Screenshot_2024-05-01-15-00-22-123,
// 截屏2024-05-01 15.00.22, 微信图片_20240501143012), or the milliseconds since
// 1970 of a chat program's exports (mmexport1714545012345). A clock time is
// taken as local time. Nothing when the name holds no possible time: a date
// without a time of day, a number that is no date (IMG_1234), or an
// impossible one (20241301_250000).
std::optional<ClockTime> TimeInName(std::string_view name);

}  // namespace quenlo
