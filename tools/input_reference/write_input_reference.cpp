// Writes the input reference from the range tables: to the file named as the
// only argument, or to the standard output without one
// (scripts/write-input-reference writes docs/input-reference.md).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/input_reference/input_reference.hpp"

int main(int argc, char** argv) {
  const std::string text = molv::input_reference_text();
  if (argc == 1) {
    std::cout << text;
    return std::cout.good() ? 0 : 1;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: molv_input_reference_writer [output-file]\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "molv_input_reference_writer: cannot write \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
