#pragma once
// How the program reads numbers of the JSON documents from its web endpoints (the US new-issue list
// and the company pages). The rules go by the type that the JSON reader gives a number: a number
// written with ".", "e", "E" or "+" and every integer beyond the 32-bit ranges counts as a real
// number; other integers are whole numbers. Time stamps are read only from real numbers, so a
// 13-digit millisecond stamp is a date while a small integer in the same field is not.
#include <ctime>
#include <string>

#include <json/value.h>

// True for a number that counts as real by the rule above.
bool IsJsonRealNumber(const Json::Value& value);

// The date "%Y-%m-%d" at UTC+8 (the protocol's frame, MarketCalendarTime) of a real number holding
// milliseconds since 1970 (cut to a whole number, then whole seconds); empty for any other value or a
// time that is no date.
std::string JsonMillisToLocalDate(const Json::Value& value);

// The type of a number by the same rule, as the company pages test it: real as above; an integer in
// the signed 32-bit range is an int, one that fits only the unsigned 32-bit range an unsigned int.
enum class JsonNumberKind { NotNumber, Int, UInt, Real };
JsonNumberKind ProgramJsonNumberKind(const Json::Value& value);
