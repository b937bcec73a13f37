import { svelte } from "@sveltejs/vite-plugin-svelte";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The desk is the Vite root; its build lands in desk/dist. The web edition's
// static files (icons, manifest, host files, downloads page) come from web/public.
export default defineConfig({
  root: "desk",
  publicDir: "../web/public",
  plugins: [svelte({ configFile: fileURLToPath(new URL("svelte.config.js", import.meta.url)) })],
  // The documents worker imports the core as a module; the import worker loads
  // its readers on first use, as chunks of its own.
  worker: { format: "es" },
  build: {
    outDir: "dist",
    emptyOutDir: true,
  },
  test: {
    include: ["src/**/*.test.ts"],
  },
});
