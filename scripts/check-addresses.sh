#!/usr/bin/env bash
# Fails when code outside src/memmap spells a memory-map address: 0xF followed by seven hex digits.
# It also keeps the unit-family and point-kind masks in their vocabulary (model/TlvModelMasks.h,
# and the item filters of framework/objects/TlvTypeMask.h): a mask word of that form spelled
# anywhere else fails it too.
# Addresses are declared once, in src/memmap (the area classes, DeviceAddresses.h, UnitTypes.h);
# other layers name them. The tests and the simulator (tests/, sim/) may spell addresses: they
# are the independent side that checks those declarations.
#
# Not checked: text in double quotes (the system's own messages quote address ranges as they
# stand), and the words of the same form that are neither addresses nor kind masks: all-ones
# values and prefixes, and the bits of the lowest finite float.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}
not_addresses='FFFFFFFF FFFFFFFE FFFFFC00 FF7FFFFD'
find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path "$root/memmap/*" \
  -not -path "$root/model/TlvModelMasks.h" -not -path "$root/framework/objects/TlvTypeMask.h" -print0 | sort -z |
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
