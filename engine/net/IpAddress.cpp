/*
 * Classifies address text by trying inet_pton for IPv4 first, then IPv6.
 */
#include "engine/net/IpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

namespace engine {

int IpAddress::Family(std::string_view text) {
  if (text.empty() || text.size() > INET6_ADDRSTRLEN) return 0;
  // inet_pton needs a terminated string, which a string_view does not promise.
  std::string s(text);
  unsigned char buf[sizeof(in6_addr)];
  if (inet_pton(AF_INET, s.c_str(), buf) == 1) return 4;
  if (inet_pton(AF_INET6, s.c_str(), buf) == 1) return 6;
  return 0;
}

}  // namespace engine
