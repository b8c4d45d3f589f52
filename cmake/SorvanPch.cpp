// The unit of the target that compiles the precompiled header every other target reuses
// (cmake/SorvanBuild.cmake); it has nothing of its own.
