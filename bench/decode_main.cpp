// bench_decode FILE: the decode floor as a process of its own, so that a run
// of the program can be set against a program that only reads and decodes.
#include <cstdio>

#include "decode_floor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_decode FILE\n");
    return 2;
  }
  pc::bench::ReadBuffer buffer;
  long long points = 0;
  pc::bench::decodeFloor(argv[1], buffer, points);
  return points > 0 ? 0 : 1;
}
