#pragma once
// The feature senders of a unit's send, in their one fixed order. Each writes its own report
// lines through the send context and returns nothing; each runs whatever the earlier ones
// reported (a lost connection excepted). A step without a sender is skipped.

#include <span>

class TlvSendContext;

struct SendFeatureStep {
    int step;
    const char* feature;
    void (*send)(TlvSendContext& context);  // null: no sender yet
};

std::span<const SendFeatureStep> SendFeatureSteps();
