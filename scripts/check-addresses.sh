#!/usr/bin/env bash
# Fails when code outside src/memmap spells a memory-map address: 0xF followed by seven hex digits.
# Addresses are declared once, in src/memmap (the area classes, DeviceAddresses.h, UnitTypes.h);
# other layers name them. The tests and the simulator (tests/, sim/) may spell addresses: they
# are the independent side that checks those declarations.
#
# Not checked: text in double quotes (the system's own messages quote address ranges as they
# stand), and the words of the same form that are no addresses: all-ones values and masks, the
# unit-type and point-type masks, and the bits of the lowest finite float.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}
not_addresses='FFFFFFFF FFFFFFFE FFFFFFF8 FFFFFC00 F0000000 F00F03FF F0E80330 F0FE6330 F1FF2337 F2E85338
F3FC0031 F3FC0331 F7FC0031 FCE80330 FFFF733F FF7FFFFD'
find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path "$root/memmap/*" -print0 | sort -z |
  xargs -0 perl -ne '
    BEGIN { %skip = map { $_ => 1 } split /\s+/, shift @ARGV; }
    my $line = $_;
    $line =~ s/"(?:[^"\\]|\\.)*"/""/g;
    while ($line =~ /(?<![0-9A-Za-z_])0[xX]([fF][0-9a-fA-F]{7})(?![0-9a-fA-F])/g) {
      next if $skip{uc $1};
      print "$ARGV:$.: spells the memory-map address 0x", uc $1, " (name it from src/memmap)\n";
      $bad = 1;
    }
    close ARGV if eof;
    END { if ($bad) { exit 1 } print "addresses: none spelled outside src/memmap\n" }' "$not_addresses"
