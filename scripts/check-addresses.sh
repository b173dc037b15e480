#!/usr/bin/env bash
# Fails when code outside src/memmap spells a memory-map address: 0xF followed by seven hex digits.
# It also keeps the unit-family masks and the point and item kinds in their vocabulary
# (model/TlvModelMasks.h, and TlvKindBits and the item filters of framework/objects/TlvTypeMask.h):
# a mask word of the address form spelled anywhere else fails it, and so does a kind word:
#   - the digital point kind words 0xC0000000, 0x30000000 and 0x40000000, wherever they stand;
#   - in code (comments aside), a number tested against word 0 or word 1 of a type mask
#     (GetWord(0), GetWord(1), or the words held as w0 and w1), or given as word 0 or word 1 of a
#     five-word literal of a mask (on a line that names a mask or kind, returned, or a table row),
#     when it is a kind word of that word: in word 0 one with a digital point kind bit, or the
#     input or output feature set; in word 1 one with an analog point, PID loop, event/reaction
#     or group bit.
# Addresses are declared once, in src/memmap (the area classes, DeviceAddresses.h, UnitTypes.h);
# other layers name them. The tests and the simulator (tests/, sim/) may spell addresses and
# kinds: they are the independent side that checks those declarations.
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
    BEGIN {
      %skip = map { $_ => 1 } split /\s+/, shift @ARGV;
      # The kind bits of word 0 and of word 1, and the feature sets of word 0.
      @kindBits = (0xF0000000, 0x2FF);
      %featureSets = (0x3FF => 1, 0xF0000 => 1, 0xF00F03FF => 1);
      $num = qr/0[xX][0-9a-fA-F]+|[1-9][0-9]*/;
      $lit = qr/(?:$num|0)[uU]?[lL]*/;
      $op = qr/&|\||==|!=|<=?|>=?/;
    }
    sub value { my $t = shift; $t =~ s/[uUlL]+$//; return $t =~ /^0[xX]/ ? hex($t) : $t + 0; }
    sub kindWord {
      my ($word, $t) = @_;
      my $v = value($t);
      return ($v & $kindBits[$word]) != 0 || ($word == 0 && $featureSets{$v});
    }
    sub refuse {
      my ($word, $t) = @_;
      print "$ARGV:$.: spells the word-$word kind $t (name it from TlvKindBits or model/TlvModelMasks.h)\n";
      $bad = 1;
    }
    my $line = $_;
    $line =~ s/"(?:[^"\\]|\\.)*"/""/g;
    while ($line =~ /(?<![0-9A-Za-z_])0[xX]([fF][0-9a-fA-F]{7})(?![0-9a-fA-F])/g) {
      next if $skip{uc $1};
      print "$ARGV:$.: spells the memory-map address 0x", uc $1, " (name it from src/memmap)\n";
      $bad = 1;
    }
    $line =~ s{//.*}{};
    $line =~ s{/\*.*?\*/}{}g;
    while ($line =~ /(?<![0-9A-Za-z_])(0[xX](?:[cC]|[34])0000000)[uU]?(?![0-9a-fA-F])/g) {
      print "$ARGV:$.: spells the digital point kind $1 (name it from TlvKindBits or model/TlvModelMasks.h)\n";
      $bad = 1;
    }
    while ($line =~ /(?:GetWord\(\s*([01])\s*\)|\bw([01])\b)\s*(?:$op)\s*\(?\s*($num)/g) {
      my $w = defined $1 ? $1 : $2;
      refuse($w, $3) if kindWord($w, $3);
    }
    while ($line =~ /(?<![\w.])($num)[uU]?\s*(?:$op)\s*[\w.>()-]*?(?:GetWord\(\s*([01])\s*\)|\bw([01])\b)/g) {
      my $w = defined $2 ? $2 : $3;
      refuse($w, $1) if kindWord($w, $1);
    }
    while ($line =~ /(?:(?:TlvTypeMask|Mask|Kind|Masks|Kinds)\b.*?|^\s*\{?|\breturn\s*)[({]\s*($lit(?:\s*\|\s*$lit)*)\s*,\s*($lit(?:\s*\|\s*$lit)*)\s*,\s*$lit\s*,\s*$lit\s*,\s*$lit\s*[)}]/g) {
      my @words = ($1, $2);
      for my $w (0, 1) {
        for my $t (split /\s*\|\s*/, $words[$w]) { refuse($w, $t) if kindWord($w, $t); }
      }
    }
    close ARGV if eof;
    END { if ($bad) { exit 1 } print "addresses and kinds: none spelled outside their vocabulary\n" }' "$not_addresses"
