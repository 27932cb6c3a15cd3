/*
 * Defines the editor's logging category, named "vorn.editor".
 */
#include "vorn/editor/Trazas.h"

Q_LOGGING_CATEGORY(lcEditor, "vorn.editor")
