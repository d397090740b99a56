#include "market/JsonNumbers.h"

#include <cmath>
#include <cstdint>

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
  const time_t seconds = static_cast<time_t>(static_cast<int64_t>(millis) / 1000);
  struct tm local {};
  if (!localtime_r(&seconds, &local)) return std::string();
  char text[32];
  if (std::strftime(text, sizeof(text), "%Y-%m-%d", &local) == 0) return std::string();
  return text;
}

JsonNumberKind ProgramJsonNumberKind(const Json::Value& value) {
  if (IsJsonRealNumber(value)) return JsonNumberKind::Real;
  if (value.type() != Json::intValue && value.type() != Json::uintValue) return JsonNumberKind::NotNumber;
  return value.isInt() ? JsonNumberKind::Int : JsonNumberKind::UInt;
}
