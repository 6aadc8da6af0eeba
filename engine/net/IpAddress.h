#pragma once

#include <string_view>

namespace engine {

// Textual IP addresses.
class IpAddress {
 public:
  // 4 for a dotted IPv4 address, 6 for an IPv6 address, 0 for anything else.
  static int Family(std::string_view text);
};

}  // namespace engine
