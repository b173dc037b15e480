#pragma once
// The one font of every fixed-pitch window (reports, the raw browser, the PPP status, the rich
// text report, the code fields): the family "monospace" asked for as a fixed-pitch typewriter
// font. Where the platform resolves that to a font that is not fixed-pitch, the first
// installed fixed-pitch family that resolves as one takes its place, then the system's fixed
// font. The choice is made once; each call returns it at the size asked for.

#include <QFont>

QFont FixedPitchFont(int pointSize);
