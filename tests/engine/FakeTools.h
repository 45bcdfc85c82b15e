#pragma once

#include "engine/CommandRunner.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a fake tool writes to each stream, and how it exits.
struct ToolAnswer {
    int status = 0;
    QByteArray out;
    QByteArray err;
};

struct ToolCall {
    QString commandLine;
    bool merged = false;
    double timeout = 0;
};

// A command runner that answers per command line ("path arg arg") like the real tool
// would: standard error joins the output only when the caller merges it. A command
// line without an answer is a missing tool, (-1, empty). Every call is recorded.
class FakeTools {
public:
    FakeTools& answer(const QString& commandLine, ToolAnswer reply)
    {
        m_state->answers.insert(commandLine, std::move(reply));
        return *this;
    }

    rodad::CommandRunner runner() const
    {
        return [state = m_state](const QString& path, const QStringList& arguments, bool merge, double timeout) {
            const QString line = (QStringList{path} + arguments).join(QLatin1Char(' '));
            state->calls.push_back({line, merge, timeout});
            const auto found = state->answers.constFind(line);
            if (found == state->answers.cend())
                return rodad::CommandResult{};
            return rodad::CommandResult{found->status, merge ? found->out + found->err : found->out};
        };
    }

    const std::vector<ToolCall>& calls() const { return m_state->calls; }

    QStringList commandLines() const
    {
        QStringList lines;
        for (const ToolCall& call : m_state->calls)
            lines << call.commandLine;
        return lines;
    }

private:
    struct State {
        QHash<QString, ToolAnswer> answers;
        std::vector<ToolCall> calls;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Outputs no tool should ever be trusted with, shared by the readers' bad-input tests.
struct BadOutput {
    const char* name;
    QByteArray bytes;
};

inline std::vector<BadOutput> badOutputs()
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 167 + 13) % 256));
    QByteArray huge;
    huge.reserve(10 * 1024 * 1024 + 64);
    while (huge.size() < 10 * 1024 * 1024)
        huge.append("lorem ipsum dolor sit amet \xff\xfe status: ? state = ?\n");
    return {
        {"empty", QByteArray()},
        {"blank", QByteArray(" \n\t\r\n")},
        {"garbage", QByteArray("%$#@! lorem ipsum 0x7f?? -- \x01\x02\x03")},
        {"binary", binary},
        {"ten megabytes", huge},
    };
}
