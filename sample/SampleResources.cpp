// The SQL files are attached to this library as Qt resources.
