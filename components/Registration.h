#pragma once

namespace components {

// Makes the component classes known to the layout reader.
void RegisterComponentClasses();

}  // namespace components
