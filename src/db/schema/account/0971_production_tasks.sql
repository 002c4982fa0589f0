-- Production and outsourcing tasks (任务单) that acceptance bills (162, 163)
-- are made from, and the material lists (投料单) of a task that the
-- material-issue bills (166, 168) take their rows from. Kind 0 a production
-- task (btypeid its workshop, a department), 1 an outsourcing task
-- (btypeid the processing partner). Quantities at the quantity scale
-- (TaskQty the task's, Incoming what acceptances took of it so far).
CREATE TABLE SC_RWD (
    ID         {{ID}},
    Kind       INTEGER      NOT NULL DEFAULT 0,
    taskbillno VARCHAR(60)  NOT NULL DEFAULT '',
    RWD_RQ     VARCHAR(10)  NOT NULL DEFAULT '',
    btypeid    VARCHAR(25)  NOT NULL DEFAULT '',
    scid       VARCHAR(50)  NOT NULL,
    TaskQty    BIGINT       NOT NULL DEFAULT 0,
    Incoming   BIGINT       NOT NULL DEFAULT 0,
    CBDX       VARCHAR(25)  NOT NULL DEFAULT '',
    CBDX_MC    VARCHAR(66)  NOT NULL DEFAULT '',
    JH_WGRQ    VARCHAR(10)  NOT NULL DEFAULT '',
    DJ_LYMS    VARCHAR(30)  NOT NULL DEFAULT '',
    DJ_ZTMS    VARCHAR(30)  NOT NULL DEFAULT '',
    WL_ID      BIGINT       NOT NULL DEFAULT 0,
    Closed     INTEGER      NOT NULL DEFAULT 0
);
CREATE INDEX SC_RWD_kind ON SC_RWD (Kind, Closed);

-- A task's material list: audited (Audited 1) lists are the ones a
-- material issue takes.
CREATE TABLE SC_TLD (
    ID      {{ID}},
    RWD_ID  BIGINT  NOT NULL,
    Audited INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX SC_TLD_task ON SC_TLD (RWD_ID);

CREATE TABLE SC_TLD_MX (
    ID     {{ID}},
    TLD_ID BIGINT       NOT NULL,
    scid   VARCHAR(50)  NOT NULL,
    Qty    BIGINT       NOT NULL DEFAULT 0,
    Notes  VARCHAR(100) NOT NULL DEFAULT ''
);
CREATE INDEX SC_TLD_MX_list ON SC_TLD_MX (TLD_ID);
