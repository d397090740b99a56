#include "common/AppSettings.h"
#include "common/Format.h"

namespace {

constexpr DWORD kRedColour = 0xFFFF3232;
constexpr DWORD kGreenColour = 0xFF3FC155;

}  // namespace

// Read on the network and pool threads too; the setting is an atomic written whole.
void GetRiseFallColor(DWORD& colour, double value, double base) {
  if (value == base || !(value > base || value < base)) return;
  bool redRises = g_AppSettings.Color.load() != 0;
  bool rise = value > base;
  colour = (rise == redRises) ? kRedColour : kGreenColour;
}
