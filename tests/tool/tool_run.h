#pragma once
// Runs tbxtool's commands on a fresh folder and keeps what they printed.

#include <sstream>
#include <string>

#include "platform/temp_dir.h"
#include "tool/tool.h"

namespace tallybox::testing {

struct ToolResult {
    int status = -1;
    std::string out, err;
};

class ToolFolder {
public:
    // As on terminals where terminals says so.
    ToolResult run(const tool::Words& words, tool::Terminals terminals = {}) {
        std::ostringstream out, err;
        DiskFiles files(dir.path().string());
        tool::Context io{out, err, files, terminals};
        ToolResult r;
        r.status = tool::run_tool(words, io);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    TempDir dir;
};

// The example file of two friends as SAVE writes it.
inline const std::string kFriendsFile =
    "FRIENDS.TBX,MY FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a";

}  // namespace tallybox::testing
