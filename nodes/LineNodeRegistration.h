#pragma once
// Registers the connector line ("line", which the line-tool presets lin2 to
// lin6 reach with their own tag as the creation tag) and its waypoint
// ("lpnt") with the element factory.
void registerLineNodeTypes();
