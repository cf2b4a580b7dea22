#pragma once

// The reader, the writer and the replacement of a whole file, for the code
// that uses all three.
#include "platform/runtime/file_replacement.h"
#include "platform/runtime/text_reader.h"
#include "platform/runtime/text_writer.h"
