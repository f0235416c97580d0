#pragma once

#include "data/Messages.h"

// The message boxes of the running program: Messages' questions and messages as modal boxes
// over the active window. The program installs one at start (Messages::setSink); tests install
// their own recorder instead.
class MessageBoxSink final : public Messages::Sink {
public:
    void show(Messages::Kind kind, const QString& text) override;
    // "Show Details..." opens the technical lines for support.
    void showDetailed(Messages::Kind kind, const QString& text, const QString& details) override;
    bool ask(const QString& text, Messages::Buttons buttons) override;
};
