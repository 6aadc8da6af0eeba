#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

// The bare class name of T ("GameManager", "AdsManager"), without namespaces or
// template arguments; used to name objects that singletons create.
template <class T>
std::string TypeName() {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : typeid(T).name();
  std::free(demangled);
  if (auto lt = full.find('<'); lt != std::string::npos) full = full.substr(0, lt);
  if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
  return full;
}
