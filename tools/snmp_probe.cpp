// snmp_probe: sends GET requests or walks a subtree with the product's own SNMP client and prints
// each binding as "OID = 0xTAG: value". See probe_args.h for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "probe_args.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return velorin::probe::RunProbe(args, std::cout, std::cerr);
}
