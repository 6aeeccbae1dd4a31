#!/usr/bin/env bash
# Checks that no paragraph of a Markdown map is longer than a limit (characters,
# not bytes). A paragraph is a run of text lines; a list item, a heading and a
# table row each start one of their own; fenced code blocks are left out.
#
#     tests/docs/check-paragraphs.sh FILE [LIMIT]     (LIMIT defaults to 600)
set -euo pipefail
file="$1"
limit="${2:-600}"
[ -r "$file" ] || { echo "cannot read $file" >&2; exit 2; }
perl -CSD -e '
  my ($limit, $file) = @ARGV;
  open(my $in, "<:encoding(UTF-8)", $file) or die "cannot read $file\n";
  my ($text, $start, $fence, $bad) = ("", 0, 0, 0);
  sub flush { my $n = length $text;
    if ($n > $limit) { printf "%s:%d: paragraph of %d characters (limit %d)\n", $file, $start, $n, $limit; $bad = 1 }
    $text = "" }
  while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^\s*(```|~~~)/) { flush(); $fence = !$fence; next }
    next if $fence;
    if ($line =~ /^\s*$/) { flush(); next }
    if ($line =~ /^\s*([-*+]\s|\d+[.)]\s|#|\|)/ || $text eq "") { flush(); $start = $.; $text = $line; next }
    $text .= " " . ($line =~ s/^\s+//r);
  }
  flush();
  exit $bad;
' "$limit" "$file"
