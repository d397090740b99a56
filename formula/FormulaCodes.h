#pragma once
// Token codes of the formula language. The thousands block of a code is its precedence level
// (code / 1000): the parser splits a statement at the lowest level, so the numbering is the grammar.

namespace fcode {

constexpr int kOutAssign = 1001;  // ":"
constexpr int kVarAssign = 1002;  // ":="
constexpr int kOr = 2001;
constexpr int kAnd = 3001;
constexpr int kGreater = 4001;
constexpr int kLess = 4002;
constexpr int kGreaterEq = 4005;
constexpr int kLessEq = 4006;
constexpr int kEqual = 4008;
constexpr int kNotEqual = 4009;
constexpr int kAdd = 5001;
constexpr int kSub = 5002;
constexpr int kMul = 6001;
constexpr int kDiv = 6002;
constexpr int kMulNeg = 6003;  // "*-"
constexpr int kDivNeg = 6004;  // "/-"

constexpr int kFuncFirst = 8000;
constexpr int kFuncLast = 8899;

constexpr int kOpenParen = 9001;
constexpr int kCloseParen = 9002;
constexpr int kComma = 9005;
constexpr int kZero = 9009;  // the zero operand put before a unary sign

constexpr int kStyleFirst = 9010;  // "volstick" .. "sellcase"
constexpr int kStyleLast = 9018;
constexpr int kColorFirst = 9100;  // "colorred" .. "colorcyan"
constexpr int kColorLast = 9109;
constexpr int kThickFirst = 9301;  // "linethick1" .. "linethick7"
constexpr int kThickLast = 9307;

// Data series.
constexpr int kOpen = 9521;
constexpr int kClose = 9522;
constexpr int kHigh = 9523;
constexpr int kLow = 9524;
constexpr int kAdvance = 9525;
constexpr int kWeekday = 9526;
constexpr int kDay = 9527;
constexpr int kMonth = 9528;
constexpr int kYear = 9529;
constexpr int kHour = 9530;
constexpr int kMinute = 9531;
constexpr int kAmount = 9532;
constexpr int kVol = 9533;
constexpr int kDecline = 9537;
constexpr int kCapital = 9538;
constexpr int kOperandFloor = 9520;  // codes above it are operands for the syntax checker

constexpr int kVarBase = 10000;    // intermediate variables
constexpr int kOutBase = 11000;    // output lines
constexpr int kFloatBase = 12000;  // floating constants and parameters
constexpr int kIntBase = 13000;    // integer constants
constexpr int kStringBase = 13500; // string constants
constexpr int kTempBase = 14000;   // evaluator temporaries

constexpr int kMaxVars = 99;
constexpr int kMaxOuts = 64;
constexpr int kMaxFloats = 299;
constexpr int kMaxInts = 299;
constexpr int kMaxStrings = 20;
constexpr int kMaxTemps = 199;
constexpr int kMaxParams = 8;
constexpr int kMaxTokens = 2000;  // per statement
constexpr int kMaxCodes = 2000;   // postfix codes of a whole formula

// Built-in functions that have an operation.
enum Func : int {
  kFnMax = 8001, kFnAbs = 8002, kFnExp = 8003, kFnMin = 8004, kFnMod = 8005, kFnIf = 8007,
  kFnNot = 8009, kFnSgn = 8010, kFnLog = 8011, kFnPow = 8012, kFnSqrt = 8013,
  kFnAvedev = 8030, kFnCount = 8031, kFnCross = 8032, kFnDevsq = 8033, kFnEma = 8034,
  kFnHhv = 8035, kFnLlv = 8036, kFnSar = 8037, kFnSarturn = 8038, kFnRef = 8039, kFnMa = 8040,
  kFnStd = 8041, kFnStdp = 8042, kFnSum = 8043, kFnVarp = 8044, kFnVar = 8045, kFnSma = 8046,
  kFnSumbars = 8047, kFnFinance = 8052, kFnExpmema = 8060, kFnMema = 8061,
  kFnBackset = 8100, kFnBarscount = 8101, kFnBarslast = 8102, kFnBarssince = 8103,
  kFnHhvbars = 8105, kFnLlvbars = 8106, kFnForcast = 8107, kFnSlope = 8108, kFnZig = 8121,
  kFnDrawicon = 8141, kFnDrawtext = 8143,
};

inline int Level(int code) { return code / 1000; }
inline bool IsFunction(int code) { return code >= kFuncFirst && code <= kFuncLast; }

}  // namespace fcode
