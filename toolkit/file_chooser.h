// The file chooser: databases from a folder listing, a typed name or a new path; saved plots
// by a mask with their titles; and the silent reopen of the current database.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void chooseFile(ToolkitState& tk);
void buildFileList(ToolkitState& tk);
void reopenDatabase(ToolkitState& tk);

}  // namespace toolkit
