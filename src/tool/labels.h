#pragma once
// tbxtool labels: the mailing labels of LABELS set on sheets of adhesive
// labels as a PDF, or as the printer bytes LABELS sends.

#include "tool/tool.h"

namespace tallybox::tool {

extern const char kLabelsHelp[];
int run_labels(const Words& words, Context& io);

}  // namespace tallybox::tool
