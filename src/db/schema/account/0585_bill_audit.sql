-- Business-flow control: the audit set-up of a bill type and the audit rows
-- of the bills in the flow. The audit order of a type is AudtgOrder of
-- Xb_billstyle (1 level by level, 2 any order; 0 and -1/-2 the flow is not
-- used).
--
-- J_djaudlel: the levels of a bill type. AuditlelID numbers the levels of
-- a type; AuditLeveal is the level's place in the order; AuditlelTotal (scale
-- 4) the bill amount from which the level audits.
CREATE TABLE J_djaudlel (
    Billstyle     INTEGER      NOT NULL,
    AuditlelID    INTEGER      NOT NULL,
    AuditLeveal   INTEGER      NOT NULL,
    AuditlelName  VARCHAR(30)  NOT NULL DEFAULT '',
    AuditlelTotal BIGINT       NOT NULL DEFAULT 0,
    PRIMARY KEY (Billstyle, AuditlelID)
);

-- J_djaudaesor: the auditors (operator ids) of a level.
CREATE TABLE J_djaudaesor (
    Billstyle  INTEGER     NOT NULL,
    AuditlelID INTEGER     NOT NULL,
    AESORID    VARCHAR(25) NOT NULL,
    PRIMARY KEY (Billstyle, AuditlelID, AESORID)
);

-- J_dj_waitaud: one row per bill, level and auditor. AUDITSTATUS 0 waiting,
-- 1 audited, 2 marked wrong; Oper_id the operator who acted on the level;
-- DRAFTdCODE of a finished item the draft that went through the audit.
CREATE TABLE J_dj_waitaud (
    ID            {{ID}},
    dCODE         BIGINT       NOT NULL,
    Billstyle     INTEGER      NOT NULL,
    Auditlel      INTEGER      NOT NULL,
    AuditlelName  VARCHAR(30)  NOT NULL DEFAULT '',
    AuditlelTotal BIGINT       NOT NULL DEFAULT 0,
    AESORID       VARCHAR(25)  NOT NULL,
    AUDITSTATUS   INTEGER      NOT NULL DEFAULT 0,
    Oper_id       VARCHAR(25)  NOT NULL DEFAULT '',
    DRAFTdCODE    BIGINT       NOT NULL DEFAULT 0,
    RemarkMemo    VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX J_dj_waitaud_bill ON J_dj_waitaud (dCODE);
CREATE INDEX J_dj_waitaud_auditor ON J_dj_waitaud (Billstyle, AESORID);
