// The structure viewer the window places over PanelMOL.
#pragma once

#include "structure_view.h"
