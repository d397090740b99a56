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
  if (IsJsonRealNumber(value)) return JsonNumberKind::Real;
  if (value.type() != Json::intValue && value.type() != Json::uintValue) return JsonNumberKind::NotNumber;
  return value.isInt() ? JsonNumberKind::Int : JsonNumberKind::UInt;
}
