#pragma once

// Fills the gaps of older standard libraries that the engine and the game rely on:
// <coroutine> (there only as <experimental/coroutine>), floating-point std::from_chars
// and std::to_chars, and std::bit_cast. The browser build's libc++ 13 lacks all of them.
//
// The browser build force-includes this header into every file (-include), so sources
// keep writing plain C++20; with a complete standard library it adds nothing. The
// coroutine part is also reached through Routine.h for toolchains without <coroutine>.

#include <version>

#if !__has_include(<coroutine>) && __has_include(<experimental/coroutine>)
#include <experimental/coroutine>

namespace std {
// The compiler finds coroutine_traits in std::experimental by itself; user code names
// the handle and the awaitables through std.
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace twinfall_compat {

// Shortest decimal digits that read back as `value`, in printf's %e form ("d.ddde±XX").
template <class F>
int ShortestScientific(F value, char* buf, int size) {
  constexpr int maxDigits = is_same_v<F, float> ? 9 : 17;
  int n = 0;
  for (int precision = 0; precision < maxDigits; ++precision) {
    n = snprintf(buf, static_cast<size_t>(size), "%.*e", precision, static_cast<double>(value));
    F back = is_same_v<F, float> ? static_cast<F>(strtof(buf, nullptr)) : static_cast<F>(strtod(buf, nullptr));
    if (back == value) return n;
  }
  return snprintf(buf, static_cast<size_t>(size), "%.*e", maxDigits - 1, static_cast<double>(value));
}

// The shorter of the fixed and scientific forms of the shortest digits, fixed on a tie,
// as std::to_chars(first, last, value) writes it.
template <class F>
to_chars_result ToChars(char* first, char* last, F value) {
  char out[64];
  int len = 0;
  if (isnan(value)) {
    len = snprintf(out, sizeof out, "%s", signbit(value) ? "-nan" : "nan");
  } else if (isinf(value)) {
    len = snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    len = snprintf(out, sizeof out, "%s", signbit(value) ? "-0" : "0");
  } else {
    char sci[48];
    ShortestScientific(value, sci, sizeof sci);
    // Split "-d.ddde+XX" into sign, digits and exponent.
    const char* p = sci;
    bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int nd = 0;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits[nd++] = *p;
    int exponent = atoi(p + 1);
    // Scientific: d[.ddd]e±XX, at least two exponent digits.
    char sciOut[48];
    int sl = 0;
    if (negative) sciOut[sl++] = '-';
    sciOut[sl++] = digits[0];
    if (nd > 1) {
      sciOut[sl++] = '.';
      for (int i = 1; i < nd; ++i) sciOut[sl++] = digits[i];
    }
    sl += snprintf(sciOut + sl, sizeof sciOut - static_cast<size_t>(sl), "e%c%02d", exponent < 0 ? '-' : '+',
                   exponent < 0 ? -exponent : exponent);
    // Fixed: the same digits with the point moved, zeros filled in.
    char fixOut[400];
    int fl = 0;
    if (negative) fixOut[fl++] = '-';
    if (exponent < 0) {
      fixOut[fl++] = '0';
      fixOut[fl++] = '.';
      for (int i = 0; i < -exponent - 1; ++i) fixOut[fl++] = '0';
      for (int i = 0; i < nd; ++i) fixOut[fl++] = digits[i];
    } else if (exponent + 1 >= nd) {
      // A whole number: its exact digits, as long as the shortest ones padded with zeros.
      fl += snprintf(fixOut + fl, sizeof fixOut - static_cast<size_t>(fl), "%.0f",
                     static_cast<double>(negative ? -value : value));
    } else {
      for (int i = 0; i < nd; ++i) {
        if (i == exponent + 1) fixOut[fl++] = '.';
        fixOut[fl++] = digits[i];
      }
    }
    const char* best = fl <= sl ? fixOut : sciOut;
    len = fl <= sl ? fl : sl;
    memcpy(out, best, static_cast<size_t>(len));
  }
  if (last - first < len) return {last, errc::value_too_large};
  memcpy(first, out, static_cast<size_t>(len));
  return {first + len, errc{}};
}

// Reads what std::from_chars accepts in the general format: an optional '-', no
// leading blanks or '+', no hexadecimal; `value` is left alone on failure.
template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  bool digit = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
  bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!digit && !word) return {first, errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1p3" reads as 0 followed by "x1p3", as the general format does.
    if constexpr (is_same_v<F, float>) value = *first == '-' ? -0.0f : 0.0f;
    else value = *first == '-' ? -0.0 : 0.0;
    return {p + 1, errc{}};
  }
  // strto* need a terminated copy; a number may be of any length.
  char small[128];
  size_t n = static_cast<size_t>(last - first);
  char* buf = n < sizeof small ? small : static_cast<char*>(malloc(n + 1));
  if (!buf) return {first, errc::not_enough_memory};
  memcpy(buf, first, n);
  buf[n] = '\0';
  char* end = nullptr;
  errno = 0;
  F parsed;
  if constexpr (is_same_v<F, float>) parsed = strtof(buf, &end);
  else if constexpr (is_same_v<F, double>) parsed = strtod(buf, &end);
  else parsed = strtold(buf, &end);
  const ptrdiff_t used = end - buf;
  int rangeError = errno;
  if (buf != small) free(buf);
  if (used == 0) return {first, errc::invalid_argument};
  const char* stop = first + used;
  if (rangeError == ERANGE && (isinf(parsed) || parsed == 0)) return {stop, errc::result_out_of_range};
  // Some C libraries drop the sign of "-nan".
  if (isnan(parsed) && *first == '-') parsed = copysign(parsed, F(-1));
  value = parsed;
  return {stop, errc{}};
}

}  // namespace twinfall_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return twinfall_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return twinfall_compat::ToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return twinfall_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return twinfall_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value,
                                    chars_format = chars_format::general) {
  return twinfall_compat::FromChars(first, last, value);
}

}  // namespace std
#endif
