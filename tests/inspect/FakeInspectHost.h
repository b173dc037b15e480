#pragma once
// A host of feature panes without the Inspect window (its own worker, status line and device),
// and a clock that records its sleeps instead of sleeping.

#include "support/FakeInspectHost.h"
#include "support/RecordingClock.h"

namespace inspecttest {

using FakeHost = testsupport::FakeInspectHost;
using RecordingClock = testsupport::RecordingClock;

}  // namespace inspecttest
