// setup.exe's handler of std::terminate. The C++ library's own prints the type of
// the exception that escaped, demangled, to stderr, which a windowed program does
// not have; it is the only user of the library's demangler, which would add 48 KiB
// to the stub that travels with every product. Defining the handler here keeps the
// library's out of the link. The end is the same: abort(), exit code 3.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
