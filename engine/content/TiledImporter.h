// Turns a Tiled map (assets/levels/*.tmj) into scene objects under the object that names it with
// "map" in a scene file:
//  - objects of the geometry classes "ground", "wall" and "decoration" become static shapes: a
//    ShapeRenderer, and for ground and wall a PolygonCollider2D (rectangles, polygons, ellipses) or an
//    EdgeCollider2D (polylines) on the "Ground" layer;
//  - any other class names a template under prefabs/elements/ (lower case), instantiated at the
//    object's position and rotation; a rectangle sizes the template's BoxCollider2D and box
//    ShapeRenderer, a polygon sets its PolygonCollider2D and ShapeRenderer points;
//  - custom properties set fields: "field" (the first component of the template's root that has it)
//    or "Type.field"; an object property becomes a reference to that map object; a string of "#id"
//    tokens ("#12 #14") becomes a list of references.
// Unknown classes and properties are warnings naming the map and the object id.
#pragma once

#include <string>

namespace engine {

class SceneObject;
struct LoadContext;

void ImportTiledMap(SceneObject& into, const std::string& map_path, LoadContext& ctx);

}  // namespace engine
