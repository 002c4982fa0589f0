-- The messages of the bill window's save, draft, change, reversal, delete,
-- settlement and printing, the refusal of a second posting of one bill, and
-- the few other window messages the code asks for by number (voucher entry,
-- the system log); the test of the seed finds any the code shows unseeded.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 1006, '%s已经修改，是否保存？', 'LANG_MSG_MESSAGE1006'),
    (1, 6051, '［%s］【%s】保存成功。', 'LANG_MSG_MESSAGE6051'),
    (1, 6056, '［%s］【%s】已存为草稿。', 'LANG_MSG_MESSAGE6056'),
    (1, 6057, '单据编号【%s】已经被使用，不能保存。', 'LANG_MSG_MESSAGE6057'),
    (1, 6061, '这张单据已经过账，不能再次过账。请在单据查询中查看它。', 'LANG_MSG_MESSAGE6061'),
    (1, 6103, '录入成本单价', 'LANG_MSG_MESSAGE6103'),
    (1, 6113, '您没有[%s]的权限，不能在[%s]中执行该操作。', 'LANG_MSG_MESSAGE6113'),
    (1, 8019, '草稿已经过账，是否删除这张草稿？', 'LANG_MSG_MESSAGE8019'),
    (1, 8175, '单据已经生成凭证，不能修改或删除！', 'LANG_MSG_MESSAGE8175'),
    (1, 8176, '单据已经被其他单据结算，不能修改或删除！', 'LANG_MSG_MESSAGE8176'),
    -- The settlement grid's checks before a receipt or payment is posted.
    (1, 6042, '本次结算金额超过了单据的未结算金额，不能过账。', 'LANG_MSG_MESSAGE6042'),
    (1, 6044, '未结算金额是正数的单据不能录入负数的结算金额，不能过账。', 'LANG_MSG_MESSAGE6044'),
    (1, 6045, '未结算金额是负数的单据不能录入正数的结算金额，不能过账。', 'LANG_MSG_MESSAGE6045'),
    (1, 6046, '所收款项没有作任何结算分配，不能过账。', 'LANG_MSG_MESSAGE6046'),
    (1, 6047, '用来结算的应收款少于结算金额，是否继续？', 'LANG_MSG_MESSAGE6047'),
    -- Red reversal or delete of a bill other bills settled.
    (1, 8150, '单据已经被其他单据结算，不能红冲或删除！', 'LANG_MSG_MESSAGE8150'),
    -- Printing a draft under option 41.
    (1, 6109, '对不起，根据系统配置，草稿单据不能打印。', 'LANG_MSG_MESSAGE6109'),
    -- Voucher entry before the books are opened.
    (1, 2158, '账套还没有开账，不能录入凭证！', 'LANG_MSG_MESSAGE2158'),
    -- The system log: its export and clearing, and a log row that could not be written.
    (1, 2262, '文件名不能为空！', 'LANG_MSG_MESSAGE2262'),
    (1, 8004, '系统日志导出成功！', 'LANG_MSG_MESSAGE8004'),
    (1, 8005, '导出了系统日志。', 'LANG_MSG_MESSAGE8005'),
    (1, 8015, '清除系统日志前先将日志导出到文件，是否继续？', 'LANG_MSG_MESSAGE8015'),
    (1, 8016, '写入系统日志失败！', 'LANG_MSG_MESSAGE8016')
ON CONFLICT DO NOTHING;
