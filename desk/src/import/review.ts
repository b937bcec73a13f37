// The import review's shape lives with the core's other answers.
export type * from "../core/views/import_review";
