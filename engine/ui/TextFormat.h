#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// Composite formatting for UI captions ("关卡{0}", "X{0} 连击", "{0:00}:{1:00}:{2:00}"):
// {n} is argument n; {n:00} pads a number with zeros to the count of zeros, and
// {n:0.00} fixes the count of decimals; {{ and }} are literal braces. A placeholder
// with no argument is kept as written.
class TextFormat {
 public:
  using Arg = std::variant<long long, double, std::string>;

  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    std::vector<Arg> list;
    (list.push_back(ToArg(args)), ...);
    return FormatList(format, list);
  }
  static std::string FormatList(std::string_view format, const std::vector<Arg>& args);

 private:
  template <class T>
  static Arg ToArg(const T& v) {
    if constexpr (std::is_integral_v<T>)
      return static_cast<long long>(v);
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(v);
    else
      return std::string(v);
  }
};

}  // namespace engine
