#include "market/JsonNumbers.h"

#include <cmath>
#include <cstdint>

#include "common/DateTime.h"

bool IsJsonRealNumber(const Json::Value& value) {
  switch (value.type()) {
    case Json::realValue:
      return true;
    case Json::intValue:
    case Json::uintValue:
      // The reader keeps 64-bit integers as integers; the program's rule counts those beyond the
      // 32-bit ranges as real, as a reader without 64-bit integers would.
      return !value.isInt() && !value.isUInt();
    default:
      return false;
  }
}

std::string JsonMillisToLocalDate(const Json::Value& value) {
  if (!IsJsonRealNumber(value)) return std::string();
  const double millis = value.asDouble();
  // Far outside any date: nothing to show (and no undefined conversion).
  if (!std::isfinite(millis) || std::fabs(millis) > 9.0e18) return std::string();
  // The pages' dates are the market's, read at UTC+8 on every computer.
  const int64_t seconds = static_cast<int64_t>(millis) / 1000;
  struct tm date {};
  if (!MarketCalendarTime(seconds, date)) return std::string();
  char text[32];
  if (std::strftime(text, sizeof(text), "%Y-%m-%d", &date) == 0) return std::string();
  return text;
}

JsonNumberKind ProgramJsonNumberKind(const Json::Value& value) {
  switch (value.type()) {
    case Json::realValue:
      return JsonNumberKind::Real;
    case Json::intValue:
    case Json::uintValue:
      break;
    default:
      return JsonNumberKind::NotNumber;
  }
  const bool negative = value.type() == Json::intValue && value.asLargestInt() < 0;
  // The magnitude without overflow: -(INT64_MIN) does not fit, but its digits reach the limit anyway.
  const uint64_t magnitude = negative ? static_cast<uint64_t>(-(value.asLargestInt() + 1)) + 1 : value.asLargestUInt();
  const uint64_t threshold = (negative ? 2147483648ULL : 4294967295ULL) / 10;
  // Before the last digit the reader holds magnitude / 10; earlier prefixes are smaller still.
  if (magnitude / 10 >= threshold) return JsonNumberKind::Real;
  if (negative || magnitude <= 2147483647ULL) return JsonNumberKind::Int;
  return JsonNumberKind::UInt;
}
