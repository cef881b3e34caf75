// gyro-render: a table's view as a PNG, an SVG or a turntable GIF (tools/gyro_render.h).
#include "tools/gyro_render.h"

int main(int argc, char** argv) { return gyro_render::runGyroRender(argc, argv); }
