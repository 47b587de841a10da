// The content checks of `lumeko --validate` and the type list of `lumeko --list-types`: what a level designer
// runs before a build, and what CI runs on the shipped content.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Content.h"

namespace lumeko {

class Engine;

/// Loads every scene of the manifest, every template, animation, sound and sprite of the content folder,
/// and returns every error found, each with its file, object path, field, line and column where they apply,
/// and the nearest known name to a mistyped one. Beyond what loading checks, it refuses sorting layers that
/// do not exist, colliders without area (a radius or a side of 0 or less) and sprites that dash a stroke
/// with stroke-dasharray (the rasteriser draws their last dash from uninitialised memory).
/// `notes`, when given, receives what a level designer should look at but that does not make the content
/// unusable: a slot's outline over another slot, a key or a treasure box.
std::vector<ContentError> ValidateContent(Engine& engine, std::vector<ContentError>* notes = nullptr);

/// The errors as a table: FILE, LINE, COL, OBJECT, FIELD, PROBLEM, SUGGESTION.
std::string FormatContentErrors(const std::vector<ContentError>& errors);

/// Every registered component type with its fields (name, kind, default) and bindable methods.
std::string ListTypes();

}  // namespace lumeko
