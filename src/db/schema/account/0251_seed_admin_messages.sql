-- The messages of the operator window's delete.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 8030, '系统管理员不能被删除。', 'LANG_MSG_MESSAGE8030'),
    (1, 8031, '确定要删除操作员[%s]吗？', 'LANG_MSG_MESSAGE8031'),
    (1, 8032, '不能删除当前登录的操作员。', 'LANG_MSG_MESSAGE8032');
