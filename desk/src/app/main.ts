import { mount } from "svelte";
import App from "./App.svelte";
import { exposeForAutomation } from "./automation";
import { homeList } from "./homeList.svelte";
import { chooseRepository } from "../storage/chooseRepository";
import { pendingBrowserRepository } from "../storage/pendingBrowserRepository";
import { findSqlBridge } from "../storage/sqlBridge";

const target = document.getElementById("app");
if (!target) throw new Error("The page has no #app element.");

// The store is chosen once, here.
const bridge = findSqlBridge();
const repository = chooseRepository(bridge, () => pendingBrowserRepository);
exposeForAutomation(bridge, { repository, refreshList: () => homeList.refresh(repository) });

mount(App, { target, props: { repository } });
