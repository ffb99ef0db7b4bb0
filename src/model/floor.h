#pragma once

// The model floor's names live in pb::model; each floor above sees them through its floor.h.
namespace pb::model {}
