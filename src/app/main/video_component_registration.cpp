#include "main/video_component_registration.h"

void registerVideoComponent()
{
    // Nothing to register yet.
}
