#pragma once

#include "data/Messages.h"

#include <QList>
#include <QStringList>

// Takes the place of the message boxes while it lives: records every message and question and
// answers questions from a queue (then with `defaultAnswer`).
class MessageRecorder final : public Messages::Sink {
public:
    MessageRecorder() : m_previous(Messages::sink()) { Messages::setSink(this); }
    ~MessageRecorder() override { Messages::setSink(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void show(Messages::Kind kind, const QString& text) override {
        showDetailed(kind, text, QString());
    }
    void showDetailed(Messages::Kind kind, const QString& text, const QString& more) override {
        messages << text;
        kinds << kind;
        details << more;
    }
    bool ask(const QString& text, Messages::Buttons) override {
        questions << text;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }

    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    void clear() {
        messages.clear();
        kinds.clear();
        details.clear();
        questions.clear();
    }

    QStringList messages;
    QList<Messages::Kind> kinds;
    QStringList details; // behind "Details" (empty for a plain message), one per message
    QStringList questions;
    QList<bool> answers;
    bool defaultAnswer = true;

private:
    Messages::Sink* m_previous;
};
